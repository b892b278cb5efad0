// Output files that take their name only when whole (alone, or with their further pages: all
// of them or none), the logs of a batch that take theirs one at a time, the removal of their
// hidden files on a fatal signal, and inputs that must be regular files.
#include "platform/pending_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>

#include "platform/fatal_signals.h"
#include "platform/pending_folder.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Checks on real temporary folders that output is written under a hidden name and takes its final
// name only at commit(), which returns 0 or an errno value. names() lists a folder with its hidden
// entries, so one comparison shows both what is there and that nothing was left behind. An
// OutputFile is opened, written, then committed, discarded or simply destroyed, and
// open_companion() ties further pages to its commit. PendingFolder hands out plain descriptors
// instead and commits its files one by one by index. Two tests fork, as the child has to give up
// its rights or die. The last tests cover file identity, inputs and device paths.
std::set<std::string> names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

TEST(PendingOutputTest, TheFileTakesItsNameOnlyAtCommit) {
  support::TempDir dir;
  const auto path = (dir / "out").string();
  OutputFile f;
  // The second argument says whether an existing file may be replaced; here it may not.
  ASSERT_TRUE(f.open_pending(path, false));
  f.write(std::string_view("whole"));
  // Even with the bytes flushed the name must still be free, so it is commit() and not writing
  // that makes the file appear.
  ASSERT_TRUE(f.flush());
  EXPECT_FALSE(fs::exists(path));
  const auto hidden = names(dir.path());
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_TRUE(hidden.begin()->starts_with(".tavo-")) << *hidden.begin();
  EXPECT_EQ(f.commit(), 0);
  EXPECT_EQ(support::read_file(path), "whole");
  EXPECT_EQ(names(dir.path()), std::set<std::string>{"out"});
}

TEST(PendingOutputTest, AFileNotCommittedLeavesNothing) {
  support::TempDir dir;
  const auto path = (dir / "out").string();
  {
    OutputFile f;
    ASSERT_TRUE(f.open_pending(path, true));
    // Neither flushed nor committed: the destructor at the end of this block has to remove the
    // hidden file.
    f.write(std::string(200000, 'x'));
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
  OutputFile f;
  ASSERT_TRUE(f.open_pending(path, true));
  // Here the object lives on, so discard() itself must have removed the file, not the destructor.
  f.discard();
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // Opening the next file drops the one before.
  ASSERT_TRUE(f.open_pending(path, true));
  // The same object is opened twice without a commit; a forgotten first file would make two
  // entries below.
  ASSERT_TRUE(f.open_pending((dir / "second").string(), true));
  EXPECT_EQ(names(dir.path()).size(), 1u);
  EXPECT_EQ(f.commit(), 0);
  EXPECT_EQ(names(dir.path()), std::set<std::string>{"second"});
}

TEST(PendingOutputTest, ANameThatAppearedMeanwhileIsNotReplaced) {
  support::TempDir dir;
  const auto path = (dir / "out").string();
  OutputFile f;
  ASSERT_TRUE(f.open_pending(path, false));
  f.write(std::string_view("mine"));
  // The name was free when open_pending() looked, so only commit() can notice the clash.
  support::write_file(path, std::string("theirs"));
  EXPECT_EQ(f.commit(), EEXIST);
  EXPECT_EQ(support::read_file(path), "theirs");
  // The failed commit also removes its own hidden file.
  EXPECT_EQ(names(dir.path()), std::set<std::string>{"out"});
}

TEST(PendingOutputTest, ReplaceTakesTheNameOfAFileOrALinkItself) {
  support::TempDir dir;
  support::write_file(dir / "target", std::string("keep"));
  fs::create_symlink("target", dir / "link");
  // Much longer than the new text, so an overwrite in place without truncation would leave a tail
  // that the comparison finds.
  support::write_file(dir / "old", std::string(100000, 'o'));
  for (const char* name : {"link", "old"}) {
    SCOPED_TRACE(name);
    OutputFile f;
    ASSERT_TRUE(f.open_pending((dir / name).string(), true));
    f.write(std::string_view("new"));
    EXPECT_EQ(f.commit(), 0);
    // The link itself gives way to a regular file. Writing through it would have changed "target",
    // which is checked after the loop.
    EXPECT_FALSE(fs::is_symlink(dir / name));
    EXPECT_EQ(support::read_file(dir / name), "new");
  }
  EXPECT_EQ(support::read_file(dir / "target"), "keep");
}

// A user who could not empty the file in place cannot have it replaced either. Run as an
// ordinary user (nobody, when the tests run as root) against a read-only file in a folder that
// anyone may write.
TEST(PendingOutputTest, AFileTheUserMayNotWriteIsNotReplaced) {
  support::TempDir dir;
  const auto path = (dir / "readonly").string();
  support::write_file(path, std::string("old"));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // Anyone may create and rename in the folder, so only the mode of the file itself can be the
  // reason for the refusal.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  // Giving up root cannot be undone within a process, so it happens in a child.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The exit codes tell the failures apart: 2 the user could not be changed, 3 the file was
    // opened after all, 4 a wrong reason. _exit() runs no destructors, so the child does not
    // remove the folder the parent still needs.
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
    OutputFile f;
    if (f.open_pending(path, true)) ::_exit(3);
    ::_exit(f.open_error() == EACCES ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // On failure the raw wait status is printed, with the exit code in its upper byte: code 3 shows
  // as 768.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(support::read_file(path), "old");
  EXPECT_EQ(names(dir.path()), std::set<std::string>{"readonly"});
}

TEST(PendingOutputTest, AReplacedFileLeavesItsPermissions) {
  support::TempDir dir;
  const auto path = (dir / "private").string();
  support::write_file(path, std::string("old"));
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  OutputFile f;
  ASSERT_TRUE(f.open_pending(path, true));
  f.write(std::string_view("new"));
  ASSERT_EQ(f.commit(), 0);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type and keeps the permission bits, with set-id and sticky among them.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(PendingOutputTest, OpenFailuresKeepTheirReason) {
  support::TempDir dir;
  support::write_file(dir / "file", std::string("x"));
  fs::create_directory(dir / "folder");
  // A link to nothing still occupies its name, though fs::exists() would call it absent; without
  // replace it must give EEXIST.
  fs::create_symlink("nowhere", dir / "dangling");
  struct Case {
    std::string path;
    bool replace;
    int error;
  } cases[] = {
      {(dir / "file").string(), false, EEXIST},
      {(dir / "dangling").string(), false, EEXIST},
      {(dir / "folder").string(), false, EEXIST},
      {(dir / "folder").string(), true, EISDIR},
      {(dir / "folder").string() + "/", true, EISDIR},
      {(dir / "none" / "out").string(), true, ENOENT},
      {(dir / "file" / "out").string(), true, ENOTDIR},
      {"", true, ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    OutputFile f;
    EXPECT_FALSE(f.open_pending(c.path, c.replace));
    EXPECT_EQ(f.open_error(), c.error);
  }
  // None of the failed opens may leave a hidden entry or touch what was there.
  EXPECT_EQ(names(dir.path()), (std::set<std::string>{"dangling", "file", "folder"}));
}

TEST(PendingOutputTest, LostBytesAreNotCommitted) {
  OutputFile f;
  // Every write to /dev/full fails for lack of space, which gives a write error without filling a
  // disk.
  ASSERT_TRUE(f.open_device("/dev/full"));
  f.write(std::string(10, 'x'));
  // write() is not checked here, so the loss has to be remembered until commit(), which reports it
  // as EIO.
  EXPECT_EQ(f.commit(), EIO);
  // A file given up after its write error leaves nothing for the end of the run to report.
  ASSERT_TRUE(f.open_device("/dev/full"));
  f.write(std::string(10, 'x'));
  EXPECT_FALSE(f.flush());
  f.discard();
  // discard() has cleared the error along with the file, so nothing remains to commit and the
  // result is 0. A file never opened gives the same.
  EXPECT_EQ(f.commit(), 0);
  EXPECT_EQ(OutputFile().commit(), 0);
}

// A child that holds a pending file (with further pages, in their hidden folder) and is ended
// by `sig`; the parent sees the folder.
TEST(PendingOutputTest, AFatalSignalRemovesTheHiddenFile) {
  // With 0 there is only the output itself; with 11 the pages out.p2 to out.p12 are pending as
  // well.
  for (const int pages : {0, 11}) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
      SCOPED_TRACE(std::string(strsignal(sig)) + ", pages: " + std::to_string(pages));
      support::TempDir dir;
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        OutputFile f;
        // An exit code means the set-up failed. The parent expects death by a signal, so
        // WIFSIGNALED reports it.
        if (!f.open_pending((dir / "out").string(), true)) ::_exit(2);
        f.write(std::string(1000, 'x'));
        f.flush();
        for (int page = 2; page < 2 + pages; ++page) {
          // Each page object is closed and gone before the signal comes, so its file must be
          // cleaned up through what f set up.
          OutputFile p;
          if (!f.open_companion(p, (dir / ("out.p" + std::to_string(page))).string(), true)) ::_exit(2);
          p.write(std::string(1000, 'x'));
          p.close();
        }
        ::raise(sig);
        ::_exit(3);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      // Cleaning up must not turn the signal into an ordinary exit: whoever waits for the process
      // still has to see which signal ended it.
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), sig);
      EXPECT_TRUE(fs::is_empty(dir.path()));
    }
  }
}

// Takes over the descriptor and closes it. A create() that failed with -1 shows up here as a
// failed write. ASSERT_EQ leaves only this helper, so the calling test goes on.
void write_text(int fd, const std::string& text) {
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

TEST(PendingFolderTest, EachFileTakesItsNameWhenCommitted) {
  support::TempDir dir;
  PendingFolder logs;
  // Files are numbered from 0 in the order they are created: a.log is 0 and b.log is 1 in the
  // calls below.
  write_text(logs.create((dir / "a.log").string(), false), "a");
  write_text(logs.create((dir / "b.log").string(), false), "b");
  const auto hidden = names(dir.path());
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_TRUE(hidden.begin()->starts_with(".tavo-")) << *hidden.begin();
  EXPECT_EQ(support::read_file(logs.hidden_path(1)), "b");
  // The second file is committed first, to show that the order of commits is free.
  EXPECT_EQ(logs.commit(1), 0);
  // Only this name is counted, since the hidden folder is still there for a.log.
  EXPECT_EQ(names(dir.path()).count("b.log"), 1u);
  EXPECT_FALSE(fs::exists(dir / "a.log"));
  EXPECT_EQ(logs.commit(0), 0);
  // The hidden folder goes with the last file.
  EXPECT_EQ(names(dir.path()), (std::set<std::string>{"a.log", "b.log"}));
  EXPECT_EQ(support::read_file(dir / "a.log"), "a");
}

TEST(PendingFolderTest, FilesNotCommittedLeaveNothing) {
  support::TempDir dir;
  {
    PendingFolder pages;
    write_text(pages.create((dir / "p2").string(), true), "2");
    // Both descriptors are closed by now, so it is the end of the PendingFolder that removes the
    // files.
    write_text(pages.create((dir / "p3").string(), true), "3");
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // Files of one folder only.
  fs::create_directory(dir / "sub");
  PendingFolder pages;
  write_text(pages.create((dir / "p2").string(), true), "2");
  // The first file fixed the folder. A name in another one, even a subfolder, is refused with -1
  // and EXDEV.
  EXPECT_EQ(pages.create((dir / "sub/p3").string(), true), -1);
  EXPECT_EQ(errno, EXDEV);
}

TEST(PendingFolderTest, AnOutputAndItsPagesAreNamedTogetherOrNotAtAll) {
  for (const bool clash : {false, true}) {
    SCOPED_TRACE(clash ? "page 3 appears meanwhile" : "no clash");
    support::TempDir dir;
    OutputFile out;
    ASSERT_TRUE(out.open_pending((dir / "o.svg").string(), false));
    out.write(std::string_view("1"));
    for (const char* page : {"o.p2.svg", "o.p3.svg"}) {
      OutputFile p;
      // The page is closed but never committed by itself; out.commit() below names it together
      // with the output.
      ASSERT_TRUE(out.open_companion(p, (dir / page).string(), false));
      p.write(std::string_view(page));
      ASSERT_TRUE(p.close());
    }
    // The output comes first, then the pages in the order they were opened.
    EXPECT_EQ(out.final_paths(), (std::vector<std::string>{(dir / "o.svg").string(), (dir / "o.p2.svg").string(),
                                                           (dir / "o.p3.svg").string()}));
    // Nothing is named before the commit.
    EXPECT_EQ(names(dir.path()).size(), 2u);
    // The clash is on the last of the three names, so a commit that had already named the others
    // would have to take them back.
    if (clash) support::write_file(dir / "o.p3.svg", "other");
    EXPECT_EQ(out.commit(), clash ? EEXIST : 0);
    if (clash) {
      // Neither o.svg nor o.p2.svg may remain, nor any hidden entry; the foreign file stays as it
      // was.
      EXPECT_EQ(names(dir.path()), std::set<std::string>{"o.p3.svg"});
      EXPECT_EQ(support::read_file(dir / "o.p3.svg"), "other");
    } else {
      EXPECT_EQ(names(dir.path()), (std::set<std::string>{"o.svg", "o.p2.svg", "o.p3.svg"}));
      EXPECT_EQ(support::read_file(dir / "o.p2.svg"), "o.p2.svg");
    }
  }
}

TEST(SameFileTest, AnySpellingOfOneFile) {
  support::TempDir dir;
  support::write_file(dir / "a", std::string("x"));
  // The same content as "a" on purpose: files are the same by identity, not by their bytes.
  support::write_file(dir / "b", std::string("x"));
  fs::create_hard_link(dir / "a", dir / "hard");
  fs::create_symlink("a", dir / "soft");
  const auto a = (dir / "a").string();
  EXPECT_TRUE(same_file(a, (dir / "." / "a").string()));
  EXPECT_TRUE(same_file(a, (dir / "hard").string()));
  EXPECT_TRUE(same_file(a, (dir / "soft").string()));
  EXPECT_FALSE(same_file(a, (dir / "b").string()));
  // A name that does not exist is no error, just not the same file.
  EXPECT_FALSE(same_file(a, (dir / "missing").string()));
}

TEST(InputFileTest, OnlyRegularFilesAreRead) {
  support::TempDir dir;
  const auto fifo = (dir / "fifo").string();
  // A plain open of a pipe for reading waits until someone writes. Nobody does here, so a missing
  // refusal could hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  support::write_file(dir / "plain", std::string("p"));
  fs::create_symlink("fifo", dir / "to-fifo");
  struct Case {
    std::string path;
    bool opens;
    // True for pipes and devices, also through a link. A folder or a missing file fails to open
    // too, but is not reported as a refused kind.
    bool refused;
  } cases[] = {
      {fifo, false, true},       {(dir / "to-fifo").string(), false, true}, {"/dev/null", false, true},
      {"/dev/zero", false, true}, {(dir / "folder").string(), false, false}, {(dir / "none").string(), false, false},
      {(dir / "plain").string(), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    InputFile f;
    EXPECT_EQ(f.open(c.path), c.opens);
    EXPECT_EQ(f.refused_kind(), c.refused);
  }
  // A stream taken on purpose is read to its end.
  InputFile f;
  // The same path was refused in the table above; StreamToo lets it through, and its end shows at
  // once as -1. A folder is still not opened.
  ASSERT_TRUE(f.open("/dev/null", InputKind::StreamToo));
  EXPECT_EQ(f.get(), -1);
  EXPECT_FALSE(f.open((dir / "folder").string(), InputKind::StreamToo));
}

TEST(DevicePathTest, WhatIsWrittenDirectly) {
  support::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  support::write_file(dir / "plain", std::string("p"));
  EXPECT_TRUE(is_device_path("/dev/null"));
  EXPECT_TRUE(is_device_path("/dev/stdout"));
  // Under /dev/ a name that does not exist counts as a device, while the missing "new" below is an
  // ordinary output.
  EXPECT_TRUE(is_device_path("/dev/no-such-device"));
  EXPECT_TRUE(is_device_path((dir / "fifo").string()));
  EXPECT_FALSE(is_device_path((dir / "plain").string()));
  EXPECT_FALSE(is_device_path((dir / "new").string()));
  EXPECT_FALSE(is_device_path(dir.path().string()));
  // Not every system has this folder, so the check runs only where it exists.
  if (fs::is_directory("/dev/shm")) {
    // A regular file under /dev/ is an ordinary output.
    const auto inShm = fs::path("/dev/shm") / ("tavo-test-" + std::to_string(::getpid()));
    support::write_file(inShm, std::string("p"));
    EXPECT_FALSE(is_device_path(inShm.string()));
    // The file lies outside the temporary folder, so it has to be removed by hand.
    fs::remove(inShm);
  }
}

}  // namespace
}  // namespace platform
