// Assembles PCI plot byte streams from a readable description, for tests and samples.
//
//   support::Message m;                       // radix 64 until radix_definition() says otherwise
//   m.search_address(1).pen_select(1).pen_down().delta(100, 0).end_of_plot();
//   support::PciFile file(support::Framing{});
//   file.message(m);                          // sync, bias, characters, checksum, EOM
//   support::write_file(dir / "plot.pci", file.bytes());
//   support::write_file(dir / "TAVO.CFG", support::config_text(file.framing()));
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace support {

// The link a plot file was recorded from: what TAVO.CFG says about it.
struct Framing {
  int syncCount = 1;
  std::uint8_t sync = 0x02;
  std::uint8_t eom = 0x03;
  bool checksum = false;
  bool xonXoff = true;          // false: a response request string follows every message
  std::string responseRequest;  // the bytes written after every message when !xonXoff
};

// The six lines of a configuration file for the framing.
std::string config_text(const Framing& f, std::string_view comment = "test configuration");

// The characters of one data message, as values (code minus bias).
class Message {
 public:
  explicit Message(int radix = 64) : radix_(radix) {}

  Message& value(int v);
  Message& values(std::initializer_list<int> vs);
  // `digits` radix digits of a non-negative number, most significant first.
  Message& radix_digits(long long number, int digits);

  // Basic commands, parameters encoded as the decoder reads them.
  Message& nop();                       // 0
  Message& search_address(int address); // 1 + three radix digits
  Message& pen_down();                  // 2
  Message& pen_up();                    // 3
  Message& pen_select(int pen);         // 4 p
  Message& radix_definition(int radix); // 7 (radix - 1); later digits use the new radix
  Message& escape(int code);            // 8 code (codes without parameters)
  Message& escape_value(int code, int v);               // 8 code v (codes 2, 3, 7)
  Message& escape_string(int code, std::string_view s); // 8 code n, two nibble values per byte
  Message& scaling(int s);              // 9 s
  Message& pause();                     // 10
  Message& pass_through(int code);      // 11 and the subcommand code as two nibble values (07h: one)
  Message& dash_enable();               // 13 0
  Message& dash_disable();              // 13 1
  Message& dash_pattern(const std::vector<int>& segments);  // 13 n and ceil(n/2) deltas
  Message& end_of_plot();               // 15
  // A delta command moving by (dx, dy), with the fewest digits the radix allows.
  Message& delta(long long dx, long long dy);
  // A delta character and its digits without the command meaning (dash segments, symbol
  // and circle parameters).
  Message& delta_parameter(long long dx, long long dy);

  int radix() const { return radix_; }
  const std::vector<int>& values() const { return values_; }

 private:
  int radix_;
  std::vector<int> values_;
};

// A whole plot file: data messages with their framing, and bytes between them.
class PciFile {
 public:
  explicit PciFile(Framing f = {}) : framing_(std::move(f)) {}

  // Sync character(s), bias, the characters (value + bias), the checksum character when the
  // framing has one, the EOM, then the response request string when the link handshakes.
  PciFile& message(const Message& m, int bias = 32);
  PciFile& message(const std::vector<int>& values, int bias = 32);
  // Bytes as they are (noise, a wrong checksum, a cut-off message ...).
  PciFile& raw(std::string_view bytes);
  PciFile& raw(const std::vector<std::uint8_t>& bytes);
  // "&&&&CALCOMP DEVICE CONTROL", the text, "^^^^END OF FILE\n".
  PciFile& device_control(std::string_view text);

  const Framing& framing() const { return framing_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  Framing framing_;
  std::vector<std::uint8_t> bytes_;
};

// The checksum character the framing expects for a bias and the message characters (codes).
int checksum_character(int bias, const std::vector<int>& codes);

}  // namespace support
