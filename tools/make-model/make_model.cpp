// make-model MODEL.txt MODEL.bin: converts the readable model into the word
// stream that the build embeds as BuiltInObjectModel.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/make-model/model_text.h"

// Runs reading, parsing and conversion in turn and stops at the first that fails. The output is
// opened only after the parse succeeds, so a faulty model leaves an earlier output file untouched.
// Binary mode keeps bytes equal to a newline from being translated, and the check after the write
// also catches a failed open.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-model MODEL.txt MODEL.bin\n");
    return 2;
  }
  std::string text, error;
  TextModel model;
  if (!ReadTextFile(argv[1], text, error) || !ParseModelText(text, model, error)) {
    std::fprintf(stderr, "make-model: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const auto bytes = ModelWords(model);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make-model: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %zu bytes, %zu vertices, %zu faces\n", argv[2], bytes.size(), model.vertices.size(),
              model.faces.size());
  return 0;
}
