#pragma once
// The Simplified/Traditional converter: texts and the chosen files of a folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "frontend.h"
#include "toolbox/batch_report.h"
#include "toolbox/script_map.h"

namespace velmo {

// The text with its characters mapped one for one, as code page 936 holds them: a character whose
// counterpart code page 936 cannot hold stays as it was. The whole text is mapped, NUL bytes and all.
Result<std::string> ToTraditional(std::string_view text);
Result<std::string> ToSimplified(std::string_view text);

// A file's new bytes: its lines each followed by CR LF, then one more CR LF (the whole-file text
// routines' reading and writing), with the characters mapped. Code page 936 is mapped byte pair by
// byte pair, so nothing else of the file changes; a UTF-8 file (by its content) stays UTF-8.
Result<std::string> convertScriptBytes(std::string_view bytes, ScriptDirection direction);

// A target that is the source itself is replaced only if the source did not change meanwhile.
Status convertScriptFile(std::string_view source, std::string_view target, ScriptDirection direction);

struct ScriptBatch {
    std::vector<std::string> sources;          // full paths of the selected files, in list order
    std::string saveFolder;                    // outputs get the sources' names here
    std::optional<ScriptDirection> direction;  // none chosen: nothing is converted
};

// Converts every file; a file that fails is left out and the run goes on. A run in which every file
// was converted closes without a message (showing the save folder afterwards is the front end's); one
// with failures closes with a summary naming them, so a failure never passes for success.
BatchReport runScriptBatch(const ScriptBatch& batch, Frontend& frontend);

}  // namespace velmo
