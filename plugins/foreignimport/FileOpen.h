#pragma once
// The file open behind FPM::CApplication::FileOpen, with the table readers given: the
// application's FileOpen runs it with the readers of the import.

#include <string>

class CMppReader;
namespace FPM {
class CApplication;
}

// True when the file was read; false with the reason of the refusal or of the reader's failure
// (a read past a value's end names the table, the row's unique id and the field).
bool OpenForeignFile(FPM::CApplication &application, const std::wstring &path, CMppReader &reader,
                     std::wstring &reason);
