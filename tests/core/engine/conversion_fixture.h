#pragma once
// A program folder, a source folder and a save folder for conversion runs, with a recording front end.

#include <gtest/gtest.h>

#include "engine/txt2html.h"
#include "library/encoded_file.h"
#include "library/template_text.h"
#include "paths/file_ops.h"
#include "support/program_folder_fixture.h"
#include "support/recording_desktop.h"
#include "support/recording_frontend.h"
#include "text/cp936.h"
#include "text/text_files.h"

namespace velmo::test {

class ConversionTest : public ::testing::Test {
protected:
    ConversionTest() : folder_(preparedProgramFolder(dir_)) { request_.saveFolder = dir_ / "save/"; }

    // A source file in code page 936 unless given as raw bytes.
    std::string source(const std::string& name, const std::string& utf8Text) {
        return dir_.write("src/" + name, utf8ToCp936(utf8Text));
    }
    std::string sourceBytes(const std::string& name, const std::string& bytes) { return dir_.write("src/" + name, bytes); }

    RunReport run() { return Txt2Html(request_, folder_, frontend_, desktop_); }

    std::string result(const std::string& name) const { return dir_ / ("save/VelmoResult/" + name); }
    // A page of the result folder as text (written in code page 936 for the default character set).
    std::string page(const std::string& name) const { return cp936ToUtf8(TempFolder::readFile(result(name))); }
    bool exists(const std::string& name) const { return FileExists(result(name)); }

    // A template made the way users make them: plain text scrambled into the library with EncodeFile.
    std::string scrambledTemplate(const std::string& kind, const std::string& name, const std::string& plain) {
        const std::string plainPath = dir_.write("plain-template", utf8ToCp936(plain));
        const std::string target = folder_.path("template/" + kind + "/" + name);
        EXPECT_TRUE(createFolders(folder_.path("template/" + kind)).ok());
        frontend_.answers.push_back(true);
        EXPECT_EQ(EncodeFile(plainPath, libraryKey(folder_).value(), target, false, frontend_), EncodeOutcome::Done);
        frontend_.clear();
        return target;
    }

    std::vector<std::string> statusTexts() const {
        std::vector<std::string> texts;
        for (const auto& s : frontend_.statuses) texts.push_back(s.text);
        return texts;
    }

    TempFolder dir_;
    ProgramFolder folder_;
    RecordingFrontend frontend_;
    RecordingDesktop desktop_;
    ConversionRequest request_;
};

}  // namespace velmo::test
