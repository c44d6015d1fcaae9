#pragma once
// SilencedErrorOutput: while one lives, what the process writes on its standard error (descriptor
// 2) goes nowhere. The .xlsx writer's library prints a line of its own there for each of its
// writes that fails ("[ERROR][packager.c:…]: …", under a limit on the size of the files the
// process writes), while the save says in the program's own words why it failed: the library is
// called under one. Nested and concurrent ones share one silence, which ends with the last of
// them. When the null device cannot be opened, or the standard error is closed, nothing changes.
//   { const SilencedErrorOutput quiet; workbook_close(book); }

class SilencedErrorOutput {
public:
    SilencedErrorOutput();
    ~SilencedErrorOutput();
    SilencedErrorOutput(const SilencedErrorOutput &) = delete;
    SilencedErrorOutput &operator=(const SilencedErrorOutput &) = delete;
};
