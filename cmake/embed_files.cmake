# Writes a C++ source that holds files as byte arrays, so that an executable serves them with
# nothing beside it at run time:
#   cmake -DOUT=pages.cpp -DHEADER=server/console/console_pages.h -DFILES="a.html;b.js" -P embed_files.cmake
# Each file is listed by its name (without the folder) in consolePages().
set(body "// Made by cmake/embed_files.cmake from server/console/pages: edit those files.\n")
string(APPEND body "#include \"${HEADER}\"\n\nnamespace pallix::server {\n\nnamespace {\n\n")
set(list "")
set(index 0)
foreach(file IN LISTS FILES)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  get_filename_component(name "${file}" NAME)
  string(APPEND body "const unsigned char kFile${index}[] = {${bytes}};\n")
  string(APPEND list "        {\"${name}\", {reinterpret_cast<const char*>(kFile${index}), sizeof kFile${index}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "\n}  // namespace\n\nconst std::vector<ConsolePage>& consolePages() {\n")
string(APPEND body "    static const std::vector<ConsolePage> pages{\n${list}    };\n    return pages;\n}\n\n")
string(APPEND body "}  // namespace pallix::server\n")
file(WRITE "${OUT}.tmp" "${body}")
file(RENAME "${OUT}.tmp" "${OUT}")
