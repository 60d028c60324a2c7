// A stand-in for the editor, put where the notifier looks for it: it notes
// the arguments it was started with, each followed by a NUL byte, in the
// file "arguments" beside itself (written whole: first under another name),
// and ends.

#include <filesystem>
#include <fstream>

int main(int argc, char **argv)
{
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::filesystem::path part = folder / "arguments.part";
    {
        std::ofstream out(part, std::ios::binary);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\0';
        if (!out.flush())
            return 1;
    }
    std::error_code error;
    std::filesystem::rename(part, folder / "arguments", error);
    return error ? 1 : 0;
}
