# Packing a payload folder into a program's resources. Filled in with the packer.
