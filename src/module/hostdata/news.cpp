#include "module/hostdata/news.h"
const std::string NEWS_SEPARATOR;
void AddNews(const std::string&, int) {}
