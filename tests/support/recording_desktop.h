#pragma once

#include <string>
#include <vector>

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

}  // namespace velmo::test
