#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace generator_test {

// A golden text of tests/data/generator. The files hold the text without the
// single space that the entry functions append after it.
inline std::string golden(const std::string& name)
{
    std::ifstream file(std::string(VKTK_IL_TEST_DATA) + "/generator/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace generator_test
