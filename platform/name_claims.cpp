/*
 * Lets separate runs agree on who writes a name, with the file system as arbiter. A path is
 * brought to a comparable key, and the key's hash names the claim files to look at. Each of them
 * holds the key, a newline and the owner. A claim walks these slots, reads what is there and links
 * a finished draft into the first free one, so the link decides between runs that race.
 */
#include "platform/name_claims.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "platform/hidden_names.h"

namespace platform {
namespace {

constexpr int kSlots = 64;  // names whose hashes meet, tried one after the other

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Nothing means the file could not be opened, which claim() treats as a free slot; the link then
// shows whether it was. Text stops growing once it exceeds 64 KiB.
std::optional<std::string> read_claim(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || text.size() > 64 * 1024) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace

// With /w as the current folder, "x.txt" and "./x.txt" both give "/w/x.txt". A folder that cannot
// be resolved leaves the path as it was given.
std::string claim_key(const std::string& path) {
  const auto folder = folder_of(path);
  const auto name = path.substr(folder.size());
  char resolved[PATH_MAX];
  if (::realpath(folder.empty() ? "." : folder.c_str(), resolved) == nullptr) return path;
  std::string key(resolved);
  if (key.back() != '/') key += '/';
  return key + name;
}

std::optional<std::string> NameClaims::claim(const std::string& path, const std::string& owner) const {
  const auto key = claim_key(path);
  const std::string content = key + '\n' + owner;
  char hash[24];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(key)));
  // The claim is written whole under a name of its own, then linked to its slot: a reader
  // never sees half a claim.
  std::string draft;
  int retries = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::string name = folder_ + "/" + hash + "-" + std::to_string(slot);
    if (const auto held = read_claim(name)) {
      const auto line = held->find('\n');
      // The stored key decides, not the hash: another name's claim sends the search to the next
      // slot.
      if (line == std::string::npos || held->substr(0, line) != key) continue;
      const auto holder = held->substr(line + 1);
      if (holder == owner) return std::nullopt;
      return holder;
    }
    if (draft.empty()) {
      draft = hidden_name(folder_ + "/");
      const int fd = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) return std::string("unknown");
      const bool written = write_all(fd, content);
      ::close(fd);
      if (!written) {
        ::unlink(draft.c_str());
        return std::string("unknown");
      }
    }
    if (::link(draft.c_str(), name.c_str()) == 0) {
      ::unlink(draft.c_str());
      return std::nullopt;
    }
    if (errno != EEXIST) break;
    // The decrement cancels the loop's step, so the same slot is read again. This happens for the
    // first three lost links of a call; later ones move on, which keeps the loop finite.
    if (++retries < 4) --slot;  // another run took the slot meanwhile: read what it holds
  }
  if (!draft.empty()) ::unlink(draft.c_str());
  return std::string("unknown");
}

}  // namespace platform
