#include <cstdio>
int main() { std::puts("vellmark-sim"); return 0; }
