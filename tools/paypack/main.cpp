// Placeholder until the packer lands.
int main() { return 0; }
