/*
 * Instantiates the shared FileSystemContractTest typed suite for Win32FileSystem, passing
 * Win32Files as its type parameter, so the shared contract cases run against the Windows backend.
 */
#include "platform/win32/win32_file_system.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/file_system_contract.h"

namespace pinorama::platform {
namespace {

struct Win32Files {
  using Files = Win32FileSystem;
  static constexpr int kNotFound = ERROR_FILE_NOT_FOUND;
  static constexpr int kExists = ERROR_FILE_EXISTS;
  static constexpr int kFolder = ERROR_DIRECTORY;
  // Each FileError pairs a portable kind with the raw Windows code, for example AccessDenied with
  // ERROR_ACCESS_DENIED.
  static constexpr FileError kNoSuchHandle{FileErrorKind::Other, ERROR_INVALID_HANDLE};
  static constexpr FileError kReadOnly{FileErrorKind::AccessDenied, ERROR_ACCESS_DENIED};
  static constexpr FileError kPastTheEnd{FileErrorKind::Other, ERROR_HANDLE_EOF};
};
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FileSystemContractTest, Win32Files);

}  // namespace
}  // namespace pinorama::platform
