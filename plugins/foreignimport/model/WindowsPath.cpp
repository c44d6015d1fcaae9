#include "plugins/foreignimport/model/WindowsPath.h"

#include <QString>

#include <system_error>

namespace FPM::winpath {

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

std::vector<std::wstring> names(const std::wstring &text, std::size_t from) {
    std::vector<std::wstring> out;
    std::wstring current;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (isSeparator(text[i])) {
            if (!current.empty())
                out.push_back(current);
            current.clear();
        } else {
            current.push_back(text[i]);
        }
    }
    if (!current.empty())
        out.push_back(current);
    return out;
}

}  // namespace

bool SameName(const std::wstring &a, const std::wstring &b) {
    return QString::fromStdWString(a).compare(QString::fromStdWString(b), Qt::CaseInsensitive) == 0;
}

std::optional<Parts> Split(const std::wstring &path) {
    Parts parts;
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == L':') {
        parts.root = path.substr(0, 2);
        parts.elements = names(path, 2);
        return parts;
    }
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        std::vector<std::wstring> all = names(path, 2);
        if (all.size() < 2)
            return std::nullopt;
        parts.root = L"\\\\" + all[0] + L"\\" + all[1];
        parts.elements.assign(all.begin() + 2, all.end());
        return parts;
    }
    return std::nullopt;
}

std::optional<std::wstring> RelativePathTo(const std::wstring &fromFile, const std::wstring &toFile) {
    const auto from = Split(fromFile);
    const auto to = Split(toFile);
    if (!from || !to || !SameName(from->root, to->root) || from->elements.empty() || to->elements.empty())
        return std::nullopt;
    const std::size_t folderDepth = from->elements.size() - 1;
    std::size_t common = 0;
    while (common < folderDepth && common + 1 < to->elements.size() &&
           SameName(from->elements[common], to->elements[common]))
        ++common;
    std::wstring relative;
    if (common == folderDepth) {
        relative = L".\\";
    } else {
        for (std::size_t i = common; i < folderDepth; ++i)
            relative += L"..\\";
    }
    for (std::size_t i = common; i < to->elements.size(); ++i) {
        relative += to->elements[i];
        if (i + 1 < to->elements.size())
            relative += L"\\";
    }
    return relative;
}

std::optional<std::filesystem::path> FindFile(const std::filesystem::path &folder, const std::wstring &relative) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path current = folder;
    for (const std::wstring &name : names(relative, 0)) {
        if (name == L".")
            continue;
        if (name == L"..") {
            current = current.parent_path();
            continue;
        }
        fs::path next = current / name;
        if (!fs::exists(next, error)) {
            bool matched = false;
            for (const fs::directory_entry &entry : fs::directory_iterator(current, error)) {
                if (SameName(entry.path().filename().wstring(), name)) {
                    next = entry.path();
                    matched = true;
                    break;
                }
            }
            if (!matched)
                return std::nullopt;
        }
        current = next;
    }
    if (!fs::is_regular_file(current, error))
        return std::nullopt;
    return current;
}

}  // namespace FPM::winpath
