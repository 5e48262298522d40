#pragma once

#include <string>
#include <vector>

#include "platform/chm_viewer.h"
#include "platform/desktop.h"

namespace velmo::test {

// Records what would have been opened instead of opening it.
class RecordingDesktop final : public Desktop {
public:
    Status open(std::string_view pathOrUrl) override {
        opened.emplace_back(pathOrUrl);
        return {};
    }
    std::vector<std::string> opened;
};

// Records which e-books would have been shown.
class RecordingViewer final : public ChmViewer {
public:
    Status show(std::string_view book) override {
        shown.emplace_back(book);
        return {};
    }
    std::vector<std::string> shown;
};

}  // namespace velmo::test
