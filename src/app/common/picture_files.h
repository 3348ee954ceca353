// The picture files the show reads from the folder it runs in, in the order
// it opens them: one list for every program around the show.
#pragma once
#include <iterator>
#include <string>

inline constexpr const char* kPictureFiles[] = {"datas1.dat", "datas2.dat", "datas3.dat"};
inline constexpr int kPictureFileCount = int(std::size(kPictureFiles));

// The names in words: "datas1.dat, datas2.dat and datas3.dat".
std::string PictureFileNames();
