#pragma once
// The e-book build's hand-off of Word, Excel and PowerPoint documents: the Office helper converts them
// and compiles the e-book itself, so whether there is a new e-book is seen only in the save folder.

#include "common/result.h"
#include "frontend.h"
#include "handoff/mul2html.h"
#include "settings/program_folder.h"

namespace velmo {

// mul2html into the save folder the e-book build has claimed, then a look at save folder +
// "VelmoResult.chm": unless the helper wrote it anew, the user is told that no e-book was made and where
// the converted pages are.
Status handOffOfficeEbook(const ProgramFolder& folder, const OfficeHandOff& handOff, const HelperPlace& place,
                          Frontend& frontend, const SaveFolderClaim& claimed);

}  // namespace velmo
