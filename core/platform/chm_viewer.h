#pragma once
// Showing an e-book.

#include <string_view>

#include "common/result.h"

namespace velmo {

class ChmViewer {
public:
    virtual ~ChmViewer() = default;
    // Shows the e-book in its own window; does not wait.
    virtual Status show(std::string_view book) = 0;
};

// kchmviewer when it is installed (it renders the pages; xchm 1.35 shows .htm pages as their source),
// else whatever the desktop opens e-books with.
class DesktopChmViewer final : public ChmViewer {
public:
    Status show(std::string_view book) override;
};

// Shows nothing: for batch runs that only make the e-book.
class NoChmViewer final : public ChmViewer {
public:
    Status show(std::string_view) override { return {}; }
};

}  // namespace velmo
