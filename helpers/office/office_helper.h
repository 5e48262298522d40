#pragma once
// The run of an Office helper program: the documents the main program handed over become pages in
// the result folder and, when the main program asked for one, an e-book.

namespace velmo {

enum class OfficeApplication { Word, Excel, PowerPoint };

// The whole run; returns the exit status (0 when every document became a page).
int runOfficeHelper(OfficeApplication application, bool laterOfficeVersions);

}  // namespace velmo
