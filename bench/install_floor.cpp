// The installation benchmark's yardstick: the payload's folders and files written as plainly as
// Win32 allows (CreateDirectoryA; CreateFileA, one WriteFile, SetFileTime, CloseHandle per file),
// under the same Wine as the setup. Reading the payload is not timed.
//
//   install_floor LISTING FILES TARGET SKIP
//
// LISTING is the payload's listing (tab-separated "folder ID PATH" and "file ID SOURCE NAME
// TIME" lines), FILES the folder its sources are under, TARGET the folder to fill, SKIP the
// package that this family does not install (400 or 450). Prints the files, the bytes and the
// milliseconds.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

std::string Windows(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

bool ReadWhole(const std::string& path, std::vector<char>& out) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD size = GetFileSize(file, nullptr);
    out.resize(size);
    DWORD got = 0;
    const bool ok = size == 0 || (ReadFile(file, out.data(), size, &got, nullptr) && got == size);
    CloseHandle(file);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: install_floor LISTING FILES TARGET SKIP\n");
        return 2;
    }
    const std::string files = argv[2], target = argv[3], skip = argv[4];
    std::ifstream listing(argv[1]);
    std::vector<std::vector<std::string>> entries;
    for (std::string line; std::getline(listing, line);) {
        std::vector<std::string> f = Fields(line);
        if (f.size() >= 3 && f[1] != skip) entries.push_back(f);
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    double seconds = 0;
    long long bytes = 0;
    int count = 0;
    FILETIME time{0xA1B2C3D0u, 0x01C2FC8Eu};  // 2003
    CreateDirectoryA(target.c_str(), nullptr);
    std::vector<char> contents;
    for (const std::vector<std::string>& f : entries) {
        const std::string path = target + "\\" + (f[0] == "folder" ? f[2] : f.at(3));
        if (f[0] == "file" && !ReadWhole(files + "\\" + Windows(f[2]), contents)) {
            std::fprintf(stderr, "cannot read %s\n", f[2].c_str());
            return 1;
        }
        QueryPerformanceCounter(&start);
        if (f[0] == "folder") {
            CreateDirectoryA(path.c_str(), nullptr);
        } else {
            HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
            DWORD written = 0;
            if (out == INVALID_HANDLE_VALUE ||
                !WriteFile(out, contents.data(), static_cast<DWORD>(contents.size()), &written,
                           nullptr) ||
                written != contents.size() || !SetFileTime(out, &time, nullptr, &time) ||
                !CloseHandle(out)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            bytes += static_cast<long long>(contents.size());
            ++count;
        }
        QueryPerformanceCounter(&end);
        seconds += static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    }
    std::printf("floor %d files %lld bytes %.1f ms\n", count, bytes, seconds * 1000);
    return 0;
}
