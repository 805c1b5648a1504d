#include "platform/win32/system/Confinement.h"

#include "platform/win32/system/Win32.h"

namespace fw {

namespace {

bool LowerIntegrity() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_DEFAULT | TOKEN_QUERY, &token))
    return false;
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_MANDATORY_LABEL_AUTHORITY;
  PSID low = nullptr;
  bool lowered = false;
  if (AllocateAndInitializeSid(&authority, 1, SECURITY_MANDATORY_LOW_RID, 0, 0, 0, 0, 0, 0, 0,
                               &low)) {
    TOKEN_MANDATORY_LABEL label{};
    label.Label.Attributes = SE_GROUP_INTEGRITY;
    label.Label.Sid = low;
    lowered = SetTokenInformation(token, TokenIntegrityLevel, &label,
                                  sizeof(label) + GetLengthSid(low)) != 0;
    FreeSid(low);
  }
  CloseHandle(token);
  return lowered;
}

// The job lives on with the process in it; its handle is not needed after.
bool ForbidChildProcesses() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (!job) return false;
  JOBOBJECT_BASIC_LIMIT_INFORMATION limits{};
  limits.LimitFlags = JOB_OBJECT_LIMIT_ACTIVE_PROCESS;
  limits.ActiveProcessLimit = 1;
  const bool limited =
      SetInformationJobObject(job, JobObjectBasicLimitInformation, &limits, sizeof(limits)) &&
      AssignProcessToJobObject(job, GetCurrentProcess());
  CloseHandle(job);
  return limited;
}

}  // namespace

Confinement ConfineProcess() {
  Confinement confinement;
  // The job first: a Low-integrity process may no longer be allowed to make one.
  confinement.noChildProcess = ForbidChildProcesses();
  confinement.lowIntegrity = LowerIntegrity();
  return confinement;
}

}  // namespace fw
