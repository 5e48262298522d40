#pragma once
// Opening a page, a folder or a web address the way the desktop opens it.

#include <string_view>

#include "common/result.h"

namespace velmo {

class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens the page, folder or address in the user's default program; does not wait.
    virtual Status open(std::string_view pathOrUrl) = 0;
};

// The desktop's default handler through xdg-open.
class XdgDesktop final : public Desktop {
public:
    Status open(std::string_view pathOrUrl) override;
};

// Opens nothing: for batch runs that only write files.
class NoDesktop final : public Desktop {
public:
    Status open(std::string_view) override { return {}; }
};

}  // namespace velmo
