#pragma once

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

// The text of a PDF as pdftotext lays it out; empty when it cannot be read.
inline std::string pdfText(const std::string& pdf) {
    const std::string text = pdf + ".txt";
    const std::string command = "pdftotext -layout '" + pdf + "' '" + text + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream file(text);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

inline int linesMatching(const std::string& text, const std::string& pattern) {
    const std::regex expression(pattern);
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += std::regex_search(line, expression) ? 1 : 0;
    return count;
}
