/*
 * Copies the array into a vector, the form ListInWords takes.
 */
#include "app/common/picture_files.h"

#include <vector>

#include "app/common/in_words.h"

std::string PictureFileNames() {
  return ListInWords(std::vector<std::string>(std::begin(kPictureFiles), std::end(kPictureFiles)), "and");
}
