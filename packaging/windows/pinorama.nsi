; The Windows installer: Program Files for the program and its speech file,
; a Start menu entry that starts the game in the player's own Documents
; folder (where result.txt can be written), an uninstaller that leaves the
; player's results alone.  Silent with /S.
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DSTAGE=<folder with the files>
;            -DOUTFILE=<exe> -DRUNNING_MARKER=<name> pinorama.nsi
; Neither touches the files of a running game (the game holds the named
; object RUNNING_MARKER while it runs): silent, they end with exit code 2
; and change nothing; otherwise they ask the player to close the game.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"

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

; Returns once the game is not running; ends the program (exit code 2)
; when it is and the player does not close it, or at once when silent.
!macro WaitForGameClosed prefix
Function ${prefix}WaitForGameClosed
  check:
    ; SYNCHRONIZE access is enough to learn that the object is there;
    ; "access denied" means it is there too, held by another user's game.
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\${RUNNING_MARKER}") p .r0 ?e'
    Pop $1
    ${If} $0 P<> 0
      System::Call 'kernel32::CloseHandle(p r0)'
    ${ElseIf} $1 <> 5
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "O Pinorama está aberto. Feche o jogo e escolha Repetir, ou escolha Cancelar." \
      /SD IDCANCEL IDRETRY check
    SetErrorLevel 2
    Quit
FunctionEnd
!macroend
!insertmacro WaitForGameClosed ""
!insertmacro WaitForGameClosed "un."

Function .onInit
  SetRegView 64
  Call WaitForGameClosed
FunctionEnd

Function un.onInit
  SetRegView 64
  Call un.WaitForGameClosed
FunctionEnd

Section "Pinorama"
  ; The game may have been started while the pages were shown.
  Call WaitForGameClosed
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
  Call un.WaitForGameClosed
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
