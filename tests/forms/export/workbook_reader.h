#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

// The workbook as openpyxl (a reader nobody here wrote) sees it: sheet names, the widths of the
// columns set, then each row of the first sheet with its cells' Python types and values.
inline std::string readWorkbook(const std::string& path) {
    const std::string command =
        "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
        "ws=wb.worksheets[0]; "
        "print(wb.sheetnames); "
        "print(sorted((k, round(d.width, 2)) for k, d in ws.column_dimensions.items() if d.customWidth)); "
        "[print([(type(c.value).__name__, c.value) for c in r]) for r in ws.iter_rows()]\" '" +
        path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), int(buffer.size()), pipe.get()))
        output += buffer.data();
    return output;
}
