// PLACEHOLDER: replaced by the developer who owns this file.
#include "platform/Profile.h"
namespace platform {
std::int32_t GetPrivateProfileIntA(const QString&, const QString&, std::int32_t d, const QString&) { return d; }
std::int32_t GetPrivateProfileStringA(const QString&, const QString&, const QString&, char* b, std::int32_t s, const QString&) { if (s > 0) b[0] = 0; return 0; }
std::int32_t WritePrivateProfileStringA(const QString&, const QString&, const QString&, const QString&) { return 0; }
struct ProfileFile::Impl {};
ProfileFile::ProfileFile(const QString&) : d(new Impl) {}
ProfileFile::~ProfileFile() = default;
std::int32_t ProfileFile::GetInt(const QString&, const QString&, std::int32_t v) const { return v; }
QString ProfileFile::GetString(const QString&, const QString&, const QString& v) const { return v; }
void ProfileFile::Write(const QString&, const QString&, const QString&) {}
bool ProfileFile::commit() { return false; }
QString ProfileFile::errorString() const { return {}; }
}
