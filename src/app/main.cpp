#include <cstdio>

int main() {
    std::puts("hideseek");
    return 0;
}
