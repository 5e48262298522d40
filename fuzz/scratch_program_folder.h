#pragma once
// A program folder of its own for a fuzz target: made once per process, its settings files written
// anew for every input.
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend.h"
#include "paths/file_ops.h"
#include "settings/program_folder.h"

namespace velmo::fuzz {

// A front end that answers no and shows nothing: a fuzz target has nobody to ask.
class QuietFrontend final : public Frontend {
public:
    void setStatus(std::string_view, StatusTone) override {}
    void showMessage(MessageIcon, std::string_view, std::string_view) override {}
    bool confirm(std::string_view, MessageIcon) override { return false; }
    std::optional<std::string> askText(std::string_view, std::string_view, std::string_view) override { return std::nullopt; }
    void setWaitCaption(std::string_view) override {}
    bool keepResponsive() override { return true; }
};

inline const ProgramFolder& scratchProgramFolder() {
    static const ProgramFolder folder = [] {
        std::string root = "/tmp/velmo-fuzz-home-XXXXXX";
        if (!::mkdtemp(root.data())) ::abort();
        for (const char* sub : {"cfg", "cvcfg", "res/ebook"}) (void)createFolders(root + "/" + sub);
        return ProgramFolder(root);
    }();
    return folder;
}

// Writes the bytes as the settings file, or removes it when bytes is absent.
inline void putSettingsFile(const ProgramFolder& folder, const char* relative, std::string_view bytes) {
    const std::string path = folder.path(relative);
    (void)setWriteProtected(path, false);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The input cut into pieces at a separator byte sequence, for targets that fill several files.
inline std::vector<std::string_view> piecesOf(std::string_view data, std::size_t count) {
    std::vector<std::string_view> pieces;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t cut = data.find("\n--\n");
        if (cut == std::string_view::npos) break;
        pieces.push_back(data.substr(0, cut));
        data.remove_prefix(cut + 4);
    }
    pieces.push_back(data);
    pieces.resize(count);
    return pieces;
}

// The folder with the input cut into as many pieces as there are files, each written as one of them.
inline const ProgramFolder& folderWithSettingsFiles(const std::uint8_t* data, std::size_t size,
                                                    const std::vector<std::string>& files) {
    const ProgramFolder& folder = scratchProgramFolder();
    const std::vector<std::string_view> pieces = piecesOf(std::string_view(reinterpret_cast<const char*>(data), size), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) putSettingsFile(folder, files[i].c_str(), pieces[i]);
    return folder;
}

}  // namespace velmo::fuzz
