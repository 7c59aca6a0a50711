// An executable that only carries its version record.
int main() { return 0; }
