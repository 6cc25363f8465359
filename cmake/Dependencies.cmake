find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)  # only its headers: platform/net/Curl.cpp loads it on first use
# fmt as headers and pugixml as a static library are built into liborvcore: every shared library that a program
# loads adds to the start of each short command.
find_package(fmt REQUIRED)
find_package(pugixml REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(Zip REQUIRED IMPORTED_TARGET libzip)  # only its headers: platform/ZipArchive.cpp loads it on first use
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(Pcre2 REQUIRED IMPORTED_TARGET libpcre2-8)  # only its headers: platform/Regex.cpp loads it on first use

if(ORVANE_WINDOWS)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
endif()
