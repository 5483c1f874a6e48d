# cmake -DCXX=<C++ compiler> -DWORK=<empty folder> -P SaveKey_test.cmake
# Writes the key header for a key holding a quote, backslashes, a semicolon, an escape-like text and UTF-8,
# compiles a program against it and runs it: the literal must hold exactly the key's bytes.
include(${CMAKE_CURRENT_LIST_DIR}/SaveKey.cmake)

set(key [=[a"b\c;d\x41'é]=])
pellimor_write_save_key("${key}" "${WORK}")

# The expected bytes, written out by hand rather than by the code under test.
file(WRITE "${WORK}/check.cpp" [=[
#include <cstdio>
#include <string_view>

#include "game/core/SaveKey.h"

int main() {
    constexpr unsigned char expected[] = {0x61, 0x22, 0x62, 0x5c, 0x63, 0x3b, 0x64,
                                          0x5c, 0x78, 0x34, 0x31, 0x27, 0xc3, 0xa9};
    constexpr std::string_view key = PELLIMOR_SAVE_KEY;
    if (key.size() != sizeof expected) {
        std::printf("the key has %zu bytes, expected %zu\n", key.size(), sizeof expected);
        return 1;
    }
    for (std::size_t i = 0; i < key.size(); ++i)
        if (static_cast<unsigned char>(key[i]) != expected[i]) {
            std::printf("byte %zu is 0x%02x, expected 0x%02x\n", i, static_cast<unsigned char>(key[i]), expected[i]);
            return 1;
        }
    return 0;
}
]=])

execute_process(COMMAND "${CXX}" -std=c++20 -Wall -Wextra -Wpedantic -Werror -I "${WORK}" "${WORK}/check.cpp" -o
                        "${WORK}/check" RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the generated key header does not compile")
endif()
execute_process(COMMAND "${WORK}/check" RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the generated key literal does not hold the key's bytes")
endif()
