#!/usr/bin/perl
# A package whose header names OLD as NEW, with its checksum made right again: what someone who
# can change setup.exe could ship. Both names have the same length, so that the package keeps
# its size and can take the place of the real one inside setup.exe.
#
#   forge_package_name.pl PACKAGE OLD NEW OUT
use strict;
use warnings;

my ($in, $old, $new, $out) = @ARGV;
die "usage: forge_package_name.pl PACKAGE OLD NEW OUT\n" unless defined $out;
die "the names differ in length\n" unless length($old) == length($new);

open(my $fh, '<:raw', $in) or die "$in: $!\n";
my $bytes = do { local $/; <$fh> };
close $fh;

# The entry's name as the header holds it: its length, then its bytes.
my $entry = pack('V', length $old) . $old;
my $at = index($bytes, $entry);
die "no entry '$old' in $in\n" if $at < 0;
die "the entry '$old' is in $in more than once\n" if index($bytes, $entry, $at + 1) >= 0;
substr($bytes, $at + 4, length $new) = $new;

# CRC-32/BZIP2 (not reflected, initial and final value all ones) of everything after the
# checksum, as the setup computes it.
my @table;
for my $i (0 .. 255) {
    my $c = $i << 24;
    for (1 .. 8) {
        $c = ($c & 0x80000000) ? (($c << 1) ^ 0x04C11DB7) : ($c << 1);
        $c &= 0xFFFFFFFF;
    }
    $table[$i] = $c;
}
my $crc = 0xFFFFFFFF;
for my $byte (unpack('C*', substr($bytes, 8))) {
    $crc = (($crc << 8) & 0xFFFFFFFF) ^ $table[(($crc >> 24) ^ $byte) & 0xFF];
}
substr($bytes, 4, 4) = pack('V', $crc ^ 0xFFFFFFFF);

open(my $oh, '>:raw', $out) or die "$out: $!\n";
print $oh $bytes;
close $oh or die "$out: $!\n";
