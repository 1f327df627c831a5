#pragma once

// The release and the commit this binary was built from, written by the build (BuildVersion.cmake).
namespace BuildVersion {
extern const char* const release;
extern const char* const commit;
} // namespace BuildVersion
