#pragma once
// The user's own folder for temporary files. Undo copies, web copies, working databases and
// print bitmaps go there, so no other user may enter it: it is $XDG_RUNTIME_DIR/Quorvale/<app>/
// when that variable is set, else <tmp>/Quorvale-<uid>/<app>/, each folder of ours made
// 0700. A folder at those names that is a link, another user's or open to others is refused
// and reported, and a new private folder <tmp>/Quorvale-<uid>-XXXXXX/<app>/ serves instead.
#include <string>

// The checked folder of the program app, with a trailing "/"; made when missing.
std::string privateTempFolder(const std::string& app);

// Makes the folder 0700 when it is missing; true when it is a folder, not a link, of this
// user, and closed to everyone else.
bool makePrivateFolder(const std::string& folder);
