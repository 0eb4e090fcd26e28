// The manual pages: clean under man --warnings, and in step with --help. An option or command
// written in one and not in the other fails the test.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/check_figures.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "shell_command.h"

namespace pricemaps {
namespace {

using testing::Quoted;
using testing::ReadWholeFile;
using testing::RunShell;

std::string ManPageSource(const std::string& name) {
  return ReadWholeFile(std::string(PRICEMAPS_SOURCE_DIR) + "/man/" + name + ".1");
}

struct Entries {
  std::set<std::string> options;
  std::set<std::string> commands;
};

// From a --help text: the option lines ("  -h, --help   ...", "  --seed N   ...") and, under
// "Commands:", the lines that start with a command name two blanks in.
Entries HelpEntries(const std::string& help) {
  Entries entries;
  std::istringstream in(help);
  bool inCommands = false;
  const std::regex optionLine(R"(^  (-[^ ].*?)(  |$))");
  const std::regex commandLine(R"(^  ([a-z][a-z-]*)( |$))");
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != ' ') inCommands = line == "Commands:";
    std::smatch match;
    if (std::regex_search(line, match, optionLine)) {
      // "-h, --help" names two; "--load FILE" names one.
      std::istringstream names(match[1].str());
      for (std::string word; names >> word;) {
        if (word[0] == '-') entries.options.insert(word.back() == ',' ? word.substr(0, word.size() - 1) : word);
      }
    } else if (inCommands && std::regex_search(line, match, commandLine)) {
      entries.commands.insert(match[1].str());
    }
  }
  return entries;
}

// From a manual page source: the tags of the .TP entries of the OPTIONS section that name an
// option, and the first word of each tag of the COMMANDS section.
Entries ManPageEntries(const std::string& source) {
  Entries entries;
  std::istringstream in(source);
  std::string section;
  bool tagLine = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".SH ", 0) == 0) section = line.substr(4);
    if (line == ".TP") {
      tagLine = true;
      continue;
    }
    if (!tagLine) continue;
    tagLine = false;
    // The words of the tag, without the font macro, quotes and the roff escape of '-'.
    std::string tag = std::regex_replace(line.substr(line.find(' ') + 1), std::regex(R"(\\-)"), "-");
    tag = std::regex_replace(tag, std::regex(R"(["]|\\f[RPBI])"), " ");
    std::istringstream words(tag);
    if (section == "OPTIONS") {
      for (std::string word; words >> word;) {
        if (word.size() > 1 && word[0] == '-') entries.options.insert(word.back() == ',' ? word.substr(0, word.size() - 1) : word);
      }
    } else if (section == "COMMANDS") {
      std::string command;
      words >> command;
      entries.commands.insert(command);
    }
  }
  return entries;
}

// One line for each entry that one side has and the other lacks, saying which side to mend.
std::vector<std::string> Disagreements(const Entries& help, const Entries& page, const std::string& program) {
  std::vector<std::string> lines;
  const std::string helpName = program + " --help";
  const std::string pageName = "man/" + program + ".1";
  auto compare = [&](const std::set<std::string>& inHelp, const std::set<std::string>& inPage,
                     const std::string& kind, const std::string& section) {
    for (const std::string& word : inHelp) {
      if (inPage.count(word) == 0) {
        lines.push_back(kind + " " + word + " is in " + helpName + " but has no .TP entry in the " + section +
                        " section of " + pageName);
      }
    }
    for (const std::string& word : inPage) {
      if (inHelp.count(word) == 0) {
        lines.push_back(kind + " " + word + " has a .TP entry in the " + section + " section of " + pageName +
                        " but is not in " + helpName);
      }
    }
  };
  compare(help.options, page.options, "option", "OPTIONS");
  compare(help.commands, page.commands, "command", "COMMANDS");
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ManPages, AreCleanUnderManWarnings) {
  for (const char* name : {"pricemaps", "pricemaps-batch"}) {
    const std::string page = std::string(PRICEMAPS_SOURCE_DIR) + "/man/" + name + ".1";
    const testing::ShellResult run = RunShell("MANWIDTH=80 man --warnings -E UTF-8 -l " + Quoted(page));
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.err, "") << name;
    // The page is rendered whole: its name line and its last section are there.
    EXPECT_NE(run.out.find(std::string(name) + " - "), std::string::npos) << name;
    EXPECT_NE(run.out.find("SEE ALSO"), std::string::npos) << name;
  }
}

TEST(ManPages, NameTheOptionsAndCommandsOfHelp) {
  const struct {
    const char* page;
    std::string program;
    std::size_t leastOptions;
    std::size_t leastCommands;
  } programs[] = {
      {"pricemaps", PRICEMAPS_APP_EXE, 5, 0},
      {"pricemaps-batch", PRICEMAPS_BATCH_EXE, 7, 8},
  };
  for (const auto& p : programs) {
    const testing::ShellResult help = RunShell(Quoted(p.program) + " --help");
    ASSERT_EQ(help.status, 0) << p.page << ": " << help.err;
    const Entries fromHelp = HelpEntries(help.out);
    const Entries fromPage = ManPageEntries(ManPageSource(p.page));
    // The readers find what there is to find, so an empty pair cannot agree by accident.
    EXPECT_GE(fromHelp.options.size(), p.leastOptions) << p.page;
    EXPECT_GE(fromHelp.commands.size(), p.leastCommands) << p.page;
    EXPECT_EQ(Joined(Disagreements(fromHelp, fromPage, p.page)), "");
  }
}

TEST(ManPages, DisagreementsSayWhatIsMissingWhere) {
  // A page whose --seed option and check command were renamed: each name is then missing on one
  // side, and the message says on which.
  std::string page = ManPageSource("pricemaps-batch");
  const std::string seedTag = ".BI \\-\\-seed";
  const std::size_t seed = page.find(seedTag);
  ASSERT_NE(seed, std::string::npos);
  page.replace(seed, seedTag.size(), ".BI \\-\\-sowing");
  const std::string checkTag = ".TP\n.B check\n";
  const std::size_t check = page.find(checkTag);
  ASSERT_NE(check, std::string::npos);
  page.replace(check, checkTag.size(), ".TP\n.B frobnicate\n");
  const std::string help = RunShell(Quoted(PRICEMAPS_BATCH_EXE) + " --help").out;
  EXPECT_EQ(Joined(Disagreements(HelpEntries(help), ManPageEntries(page), "pricemaps-batch")),
            "option --seed is in pricemaps-batch --help but has no .TP entry in the OPTIONS section of "
            "man/pricemaps-batch.1\n"
            "option --sowing has a .TP entry in the OPTIONS section of man/pricemaps-batch.1 but is not in "
            "pricemaps-batch --help\n"
            "command check is in pricemaps-batch --help but has no .TP entry in the COMMANDS section of "
            "man/pricemaps-batch.1\n"
            "command frobnicate has a .TP entry in the COMMANDS section of man/pricemaps-batch.1 but is not "
            "in pricemaps-batch --help\n");
}

TEST(ManPages, DescribeEveryFigureOfCheck) {
  ModelState m;
  SetStartValues(m);
  ASSERT_TRUE(BuildTargetDistribution(m));
  RebuildModel(m);
  const std::string page = std::regex_replace(ManPageSource("pricemaps-batch"), std::regex(R"(\\-)"), "-");
  const std::string help = RunShell(Quoted(PRICEMAPS_BATCH_EXE) + " --help").out;
  for (const analysis::CheckFigure& figure : analysis::CheckConstruction(m)) {
    EXPECT_NE(page.find(figure.name), std::string::npos) << figure.name;
    EXPECT_NE(help.find(figure.name), std::string::npos) << figure.name;
  }
}

}  // namespace
}  // namespace pricemaps
