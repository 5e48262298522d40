#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

// The system's description of an errno value, in the program's language, naming the path when given.
Error errorFromErrno(int code, std::string_view path = {});

// An Error for a failure that has no errno behind it.
Error makeError(std::string message);

}  // namespace velmo
