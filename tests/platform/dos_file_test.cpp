// DOS file names looked up whatever their letter case.
#include "platform/dos_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the temporary directory and removes it afterwards. The
// process id in the name keeps test processes that run at the same time apart.
class DosFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("dos_file_test." + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Make(const std::vector<std::string>& names) {
    for (const std::string& name : names) std::ofstream(folder_ / name) << name;
  }
  std::string Resolve(const std::string& name) { return ResolveDosFileName((folder_ / name).string()); }

  fs::path folder_;
};

// One lookup: the files to create, the name asked for and the name expected back. A row that
// leaves out `asked` looks up the upper-case name.
struct Case {
  const char* what;
  std::vector<std::string> files;
  const char* found;                   // the name opened
  const char* asked = "BUGTHEME.MOD";  // the name looked up
};

TEST_F(DosFileTest, FindsTheFileWhateverItsLetterCaseTheExactNameFirst) {
  // Upper-case letters sort before lower-case ones in byte order, so "BugTheme.mod" comes before
  // "bugtheme.mod". In the last row neither file matches, and the name comes back as it was asked.
  const Case cases[] = {
      {"the exact name", {"BUGTHEME.MOD"}, "BUGTHEME.MOD"},
      {"lower case", {"bugtheme.mod"}, "bugtheme.mod"},
      {"mixed case", {"BugTheme.Mod"}, "BugTheme.Mod"},
      // Asked in lower case, so that the exact name is not also the first in byte order.
      {"the exact name before other cases", {"BUGTHEME.MOD", "bugtheme.mod"}, "bugtheme.mod", "bugtheme.mod"},
      {"of several other cases the first in byte order", {"bugtheme.mod", "BugTheme.mod"}, "BugTheme.mod"},
      {"no file of that name", {"BUGTHEME.MO", "BUGTHEME.MOD.bak"}, "BUGTHEME.MOD"},
  };
  for (const Case& c : cases) {
    // Empties the folder so that files of an earlier case cannot match in this one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Make(c.files);
    EXPECT_EQ(Resolve(c.asked), (folder_ / c.found).string()) << c.what;
  }
}

TEST_F(DosFileTest, ANameWithoutAFolderIsLookedForInTheCurrentDirectory) {
  Make({"bugtheme.mod"});
  const fs::path before = fs::current_path();
  // The current directory belongs to the whole process, so it is put back at the end, before
  // TearDown removes this folder.
  fs::current_path(folder_);
  EXPECT_EQ(ResolveDosFileName("BUGTHEME.MOD"), "bugtheme.mod");

  // A failed lookup returns the name unchanged and records it; the two checks below read that
  // record, so they must follow this call.
  EXPECT_EQ(ResolveDosFileName("OTHER.MOD"), "OTHER.MOD");
  EXPECT_EQ(LastMissingDosFile().name, "OTHER.MOD");
  EXPECT_EQ(LastMissingDosFile().folder, folder_.string()) << "the folder as an absolute path";
  fs::current_path(before);
}

TEST_F(DosFileTest, AMissingFolderIsAMissingFile) {
  EXPECT_EQ(Resolve("NOSUCH/BUGTHEME.MOD"), (folder_ / "NOSUCH/BUGTHEME.MOD").string());
  EXPECT_EQ(LastMissingDosFile().name, "BUGTHEME.MOD");
}

}  // namespace
