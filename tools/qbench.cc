// qbench: the benchmark program.
int main() { return 0; }
