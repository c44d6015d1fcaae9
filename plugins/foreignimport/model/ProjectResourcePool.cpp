// Finding and reading the resource pool a project links to.

#include <filesystem>
#include <system_error>

#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/WindowsPath.h"

namespace FPM {

bool CProject::FixPath(std::wstring &path) const {
    const std::filesystem::path folder = std::filesystem::path(m_projectFilePath).parent_path();
    if (folder.empty())
        return false;
    if (std::optional<std::wstring> relative = winpath::RelativePathTo(m_projectFileName, path)) {
        if (relative->rfind(L"..\\", 0) == 0)
            relative->erase(0, 1);
        if (const auto found = winpath::FindFile(folder, *relative)) {
            path = found->wstring();
            return true;
        }
    }
    // The file's bare name beside the opened file: a link to another drive or share, or one saved
    // without a path of its own.
    const std::size_t separator = path.find_last_of(L"\\/");
    const std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    if (!name.empty() && name != L"." && name != L"..") {
        if (const auto found = winpath::FindFile(folder, L".\\" + name)) {
            path = found->wstring();
            return true;
        }
    }
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

bool CProject::LoadResourcePool(IPoolNode &node, IPoolFileOpener &opener) {
    if (!node.IsValid() || !node.IsPending())
        return false;
    std::wstring path = node.GetFilePath();
    if (path.empty())
        return false;
    FixPath(path);
    const std::unique_ptr<IPoolFile> file = opener.Open(path);
    if (!file)
        return false;
    if (file->GetFormat() == IPoolFile::Format::Other || !file->HasProperties())
        return false;
    if (file->IsProtected() && (!file->CheckPassword(std::wstring()) || file->IsProtected()))
        return false;
    if (!file->LoadLinks(node))
        return false;
    file->ReadCalendars(*this, node);
    file->ReadResources(*this, node);
    node.ClearPending();
    if (IPoolNode *resolved = node.ResolveNode(); resolved && resolved->IsValid())
        resolved->ClearPending();
    if (IPoolNode *linked = node.GetLinkedManager(); linked && linked->IsValid())
        linked->ClearPending();
    return true;
}

}  // namespace FPM
