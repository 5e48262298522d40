#pragma once
// The HTML Help compiler behind one small interface, so another compiler can take its place.

#include <string>
#include <string_view>

#include "common/result.h"

namespace velmo {

class ChmCompiler {
public:
    virtual ~ChmCompiler() = default;
    // Compiles the project file and waits for the compiler. Succeeds only when the e-book named by the
    // project's "compiled file=" line exists afterwards and is not empty.
    virtual Status compile(std::string_view projectFile) = 0;
};

// chmcmd of Free Pascal. It is given an adjusted copy of the project, so the project files keep
// their own lines: every file the book needs listed under [FILES] (chmcmd leaves out what is not
// listed or linked, and a listed file that is missing makes it fail), the window line without the
// blanks around its commas (it would keep them in the contents file's name), no binary index (it
// reads the index file as UTF-8, which turns code page 936 keywords into "?", and drops entries;
// viewers then read the index file itself), and the output first written to a name of its own in
// the project folder (it resolves a relative name against its current folder and takes the name's
// bytes as they are), then moved to where the project asks for it.
class ChmcmdCompiler final : public ChmCompiler {
public:
    explicit ChmcmdCompiler(std::string program = "chmcmd") : program_(std::move(program)) {}
    Status compile(std::string_view projectFile) override;

private:
    std::string program_;
};

}  // namespace velmo
