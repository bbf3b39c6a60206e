// One function per fuzz target, shared by the libFuzzer programs and the regression test that
// replays every saved input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace slfuzz {

// Each returns normally for every input; a fault shows as a crash or a sanitizer report.
void ini(const std::uint8_t* data, std::size_t size);     // INI reader and writer round trip
void save(const std::uint8_t* data, std::size_t size);    // any bytes as save.ini, then the game
void grid(const std::uint8_t* data, std::size_t size);    // the grid's text form
void tables(const std::uint8_t* data, std::size_t size);  // level, credit, settings, sprite tables
void script(const std::uint8_t* data, std::size_t size);  // the script parser and runner

using Target = void (*)(const std::uint8_t*, std::size_t);
Target find(std::string_view name);

}  // namespace slfuzz
