# Read by cpack as it makes the package. The programs' names are not ASCII:
# the file utility that tells the package's ELF files from the others names
# them as they are (-r), not in octal escapes that dpkg-shlibdeps cannot open.
find_program(file_utility file)
set(FILE_EXECUTABLE ${file_utility} -r)
