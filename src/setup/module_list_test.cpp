/*
 * Checks the list editing on strings, without touching a file. Each table case gives an old list
 * and an action, and expects the exact bytes of the new list as well as the flag that a module
 * line was met.
 */
#include "setup/module_list.h"

#include <gtest/gtest.h>

#include "setup/setup_state.h"

namespace {

// Both lines carry their CR LF, so the entry can be joined to other lines when the cases are
// built.
const std::string ENTRY = "`%G`7r`8ave `%S`7h`8ade's `%D`7e`8n\r\nC:\\GSD\\GRAVDEN.EXE N*\r\n";

struct ListCase {
    const char* name;
    int action;
    std::string oldList;
    std::string newList;
    bool entryFound;
};

TEST(EditModuleList, InstallsAndUninstalls) {
    // In the second case the old last line has no end; it must gain CR LF before the entry
    // follows, or the menu line would run on from it. The GraVDen2 case shows that a key counts
    // anywhere in a line, even inside a longer directory name.
    const ListCase cases[] = {
        {"install into an empty list", SETUP_INSTALL, "", ENTRY, false},
        {"install after other modules, LF lines and a last line without end", SETUP_INSTALL,
         "`%O`7ther\nC:\\OTHER\\OTHER.EXE N*", "`%O`7ther\r\nC:\\OTHER\\OTHER.EXE N*\r\n" + ENTRY, false},
        {"install when already installed copies the list unchanged", SETUP_INSTALL, "A\r\n" + ENTRY + "B\r\n",
         "A\r\n" + ENTRY + "B\r\n", true},
        {"install when only the command line is left", SETUP_INSTALL, "C:\\GSD\\gravden.exe N*\r\n",
         "C:\\GSD\\gravden.exe N*\r\n", true},
        {"uninstall with the entry's lines apart and twice", SETUP_UNINSTALL,
         "`%G`7r`8ave `%S`7h`8ade's `%D`7e`8n\r\nA\r\nC:\\GSD\\GRAVDEN.EXE N*\r\nB\r\n" + ENTRY + "C\r\n",
         "A\r\nB\r\nC\r\n", true},
        {"uninstall when absent keeps every line, empty ones too", SETUP_UNINSTALL, "A\r\n\r\nB\r\n",
         "A\r\n\r\nB\r\n", false},
        {"uninstall drops another module's line holding the key in any case", SETUP_UNINSTALL,
         "A\r\nC:\\GraVDen2\\OTHER.EXE\r\nB\r\n", "A\r\nB\r\n", true},
        {"a menu key in lower case counts too", SETUP_UNINSTALL, "`%g`7r`8ave `%s`7h`8a\r\nA\r\n", "A\r\n",
         true},
    };
    for (const ListCase& c : cases) {
        // This directory matches the one in ENTRY. It matters only where an entry is appended, so
        // the uninstall cases do not depend on it.
        ModuleListEdit edit = EditModuleList(c.oldList, c.action, "C:\\GSD\\");
        EXPECT_EQ(edit.newList, c.newList) << c.name;
        EXPECT_EQ(edit.entryFound, c.entryFound) << c.name;
    }
}

TEST(BelongsToModule, MatchesEitherKeyInAnyLetterCase) {
    EXPECT_TRUE(BelongsToModule(IGM_MENU_LINE));
    EXPECT_TRUE(BelongsToModule("/bbs/gsd/GRAVDEN.EXE N*"));
    EXPECT_TRUE(BelongsToModule("gRaVdEn"));
    EXPECT_FALSE(BelongsToModule("GRAV DEN"));
    // Upper-cased, this line agrees with IGM_MENU_KEY up to `7 and then has T where the key has H.
    EXPECT_FALSE(BelongsToModule("`%G`7r`8ave `%S`7t`8one"));  // another module's name starts the same
    EXPECT_FALSE(BelongsToModule(""));
}

// The directory is given without a trailing slash, and the expected command line shows that none
// is added.
TEST(EditModuleList, UsesTheDirectoryAsAPlainPrefix) {
    EXPECT_EQ(EditModuleList("", SETUP_INSTALL, "/bbs/gsd").newList,
              std::string(IGM_MENU_LINE) + "\r\n/bbs/gsdGRAVDEN.EXE N*\r\n");
}

}  // namespace
