// Splitting the command line and TAVOCL into tokens.
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace app {
namespace {

// Splits one shell word that holds no blank at its commas. `afterComma` carries over from
// word to word, as on a DOS command tail: a comma that follows a comma with nothing but
// blanks between them yields a blank token.
void split_word(std::string_view word, bool& afterComma, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (i < word.size()) {
    const char c = word[i];
    if (c == ',') {
      if (afterComma) out.emplace_back();
      afterComma = true;
      ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      // A quoted token ends at the matching quote (or the end of the word), quotes excluded.
      const auto close = word.find(c, i + 1);
      const auto end = close == std::string_view::npos ? word.size() : close;
      out.emplace_back(word.substr(i + 1, end - i - 1));
      i = close == std::string_view::npos ? word.size() : close + 1;
    } else {
      const auto comma = word.find(',', i);
      const auto end = comma == std::string_view::npos ? word.size() : comma;
      out.emplace_back(word.substr(i, end - i));
      i = end;
    }
    afterComma = false;
  }
}

}  // namespace

std::vector<std::string> all_command_line_tokens(std::span<const std::string> args) {
  std::vector<std::string> tokens;
  bool afterComma = false;
  for (const auto& arg : args) {
    if (arg.find(' ') != std::string::npos) {
      tokens.push_back(arg);
      afterComma = false;
    } else {
      split_word(arg, afterComma, tokens);
    }
  }
  return tokens;
}

std::vector<std::string> command_line_tokens(std::span<const std::string> args) {
  auto tokens = all_command_line_tokens(args);
  if (tokens.size() > kMaxCommandTokens) tokens.resize(kMaxCommandTokens);
  return tokens;
}

std::vector<std::string> tavocl_tokens(std::string_view tavocl) {
  if (tavocl.size() > kTavoclLength) tavocl = tavocl.substr(0, kTavoclLength);
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < tavocl.size() && words.size() < kMaxTavoclWords) {
    if (tavocl[i] == ' ') {
      ++i;
      continue;
    }
    const auto blank = tavocl.find(' ', i);
    const auto end = blank == std::string_view::npos ? tavocl.size() : blank;
    words.emplace_back(tavocl.substr(i, end - i));
    i = end;
  }
  return words;
}

std::vector<std::string> collect_tokens(std::span<const std::string> args, std::string_view tavocl) {
  auto tokens = command_line_tokens(args);
  for (auto& word : tavocl_tokens(tavocl)) tokens.push_back(std::move(word));
  return tokens;
}

}  // namespace app
