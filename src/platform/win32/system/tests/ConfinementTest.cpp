/*
 * Confines the test process itself, then reads the job's limits and the token's integrity level
 * back from Windows and compares them with what ConfineProcess reported. The queries must follow
 * that call, since they see only the state at the moment they run. One helper reads the level, the
 * other decides whether the comparison applies.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/win32/system/Confinement.h"
#include "platform/win32/system/Win32.h"

namespace fw {
namespace {

DWORD IntegrityLevel() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return 0;
  DWORD size = 0;
  // With no buffer this call fails but sets the size needed, which varies because a SID follows
  // the label.
  GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  DWORD level = 0;
  if (size && GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    // The level is the SID's last sub-authority: Low is S-1-16-4096, with one sub-authority, so
    // index 1 - 1 = 0 gives 4096.
    level = *GetSidSubAuthority(label->Label.Sid, *GetSidSubAuthorityCount(label->Label.Sid) - 1);
  }
  CloseHandle(token);
  return level;
}

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The calls are made and return, whatever Windows makes of them; what they report is what Windows
// holds afterwards (Wine accepts both and enforces neither: there it is only shown); and the
// process still reads its files, as the show needs.
TEST(Confinement, WhatIsReportedHoldsAndTheProcessStillReads) {
  const Confinement confinement = ConfineProcess();
  BOOL inJob = FALSE;
  JOBOBJECT_BASIC_LIMIT_INFORMATION limits{};
  // A null job handle asks about the job this process itself runs in.
  const bool queried = IsProcessInJob(GetCurrentProcess(), nullptr, &inJob) &&
                       QueryInformationJobObject(nullptr, JobObjectBasicLimitInformation, &limits,
                                                 sizeof(limits), nullptr);
  // The process limit has a meaning only while its flag is set.
  const bool oneProcess = queried && inJob &&
                          (limits.LimitFlags & JOB_OBJECT_LIMIT_ACTIVE_PROCESS) &&
                          limits.ActiveProcessLimit == 1;
  const bool low = IntegrityLevel() == SECURITY_MANDATORY_LOW_RID;
  std::printf("job with no second process: %s, holds: %s; Low integrity: %s, holds: %s\n",
              confinement.noChildProcess ? "made" : "refused", oneProcess ? "yes" : "no",
              confinement.lowIntegrity ? "made" : "refused", low ? "yes" : "no");
  // Compared for equality, so a refused confinement passes as long as Windows shows none in force.
  if (!UnderWine()) {
    EXPECT_EQ(oneProcess, confinement.noChildProcess);
    EXPECT_EQ(low, confinement.lowIntegrity);
  }
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  HANDLE file =
      CreateFileW(self, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << "reading its own files";
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

}  // namespace
}  // namespace fw
