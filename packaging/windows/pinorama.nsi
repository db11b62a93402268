; The Windows installer: Program Files for the program and its speech file,
; a Start menu entry that starts the game in the player's own Documents
; folder (where result.txt can be written), an uninstaller that leaves the
; player's results alone.  Silent with /S.
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder with the files> -DOUTFILE=<exe> pinorama.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

Name "Pinorama ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Pinorama"
RequestExecutionLevel admin
BrandingText "Pinorama ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pinorama"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Pinorama"
  SetOutPath "$INSTDIR"
  File "${STAGE}/pinorama.exe"
  File "${STAGE}/ajj.dat"
  File "${STAGE}/LEIAME.txt"
  WriteUninstaller "$INSTDIR\desinstalar.exe"

  ; The game's working folder: the player's own, so that result.txt can be
  ; written there.  CreateShortcut takes the output folder as "Start in".
  SetShellVarContext current
  CreateDirectory "$DOCUMENTS\Pinorama"
  CreateDirectory "$SMPROGRAMS\Pinorama"
  SetOutPath "$DOCUMENTS\Pinorama"
  CreateShortcut "$SMPROGRAMS\Pinorama\Pinorama.lnk" "$INSTDIR\pinorama.exe"
  CreateShortcut "$SMPROGRAMS\Pinorama\Leia-me.lnk" "$INSTDIR\LEIAME.txt"
  CreateShortcut "$SMPROGRAMS\Pinorama\Desinstalar Pinorama.lnk" "$INSTDIR\desinstalar.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Pinorama"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Pinorama"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\pinorama.exe"
  Delete "$INSTDIR\ajj.dat"
  Delete "$INSTDIR\LEIAME.txt"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Pinorama\Pinorama.lnk"
  Delete "$SMPROGRAMS\Pinorama\Leia-me.lnk"
  Delete "$SMPROGRAMS\Pinorama\Desinstalar Pinorama.lnk"
  RMDir "$SMPROGRAMS\Pinorama"
  ; Documents\Pinorama holds the player's results: it stays.
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
