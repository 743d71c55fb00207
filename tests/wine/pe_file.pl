#!/usr/bin/perl
# Reads a Windows program's header and import table (PE32 and PE32+) from its bytes, as the loader
# does, so that the checks do not depend on how one version of objdump lays out its text.
# Usage: pe_file.pl header FILE    the header's fields that the checks read, one "name<TAB>value" a line
#        pe_file.pl dlls FILE      the DLLs it imports from, one a line, in the table's order
#        pe_file.pl imports FILE   each import as "DLL<TAB>function", or "DLL<TAB>#ordinal", in the table's order
use strict;
use warnings;

my ($mode, $file) = @ARGV;
die "usage: $0 header|dlls|imports FILE\n" unless defined $file && $mode =~ /^(header|dlls|imports)$/;
open(my $in, '<:raw', $file) or die "$file: $!\n";
my $bytes = do { local $/; <$in> };
close $in;

sub fail { die "$file: $_[0]\n" }

# Every read is checked against the file's end, so that a damaged file fails with a reason.
sub bytes_at {
    my ($offset, $length, $what) = @_;
    fail("$what lies beyond the end of the file") if $offset + $length > length $bytes;
    return substr($bytes, $offset, $length);
}
# Every field of the format is little-endian.
sub u16 { unpack 'v', bytes_at($_[0], 2, $_[1]) }
sub u32 { unpack 'V', bytes_at($_[0], 4, $_[1]) }

# A string ends at its first NUL.
sub string_at {
    my ($offset, $what) = @_;
    my $end = index($bytes, "\0", $offset);
    fail("$what runs beyond the end of the file") if $offset >= length $bytes || $end < 0;
    return substr($bytes, $offset, $end - $offset);
}

fail("not a Windows program: no MZ header") unless length $bytes >= 64 && substr($bytes, 0, 2) eq 'MZ';
# The DOS header's last field gives where the PE header starts.
my $signature = u32(0x3c, 'the DOS header');
fail("not a PE program: no PE signature") unless bytes_at($signature, 4, 'the PE signature') eq "PE\0\0";
my $coff = $signature + 4;
my $machine = u16($coff, 'the file header');
my $section_count = u16($coff + 2, 'the file header');
my $stamp = u32($coff + 4, 'the file header');
my $optional_size = u16($coff + 16, 'the file header');
my $optional = $coff + 20;
my $magic = u16($optional, 'the optional header');
fail(sprintf('neither PE32 nor PE32+: optional header magic 0x%04x', $magic)) unless $magic == 0x10b || $magic == 0x20b;
my $plus = $magic == 0x20b;

if ($mode eq 'header') {
    # The names that GNU tools give these formats.
    my %formats = ('0x10b 0x014c' => 'pei-i386', '0x20b 0x8664' => 'pei-x86-64');
    my $format = $formats{ sprintf('0x%x 0x%04x', $magic, $machine) }
        // sprintf('%s for machine 0x%04x', $plus ? 'PE32+' : 'PE32', $machine);
    my $subsystem = u16($optional + 68, 'the optional header');
    my %subsystems = (1 => 'native', 2 => 'Windows GUI', 3 => 'Windows CUI');
    print "Format\t$format\n";
    print "TimeDateStamp\t$stamp\n";
    # These offsets are the same in PE32 and PE32+: the two differ only in fields after them.
    my @versions = (['MajorOSystemVersion', 40], ['MinorOSystemVersion', 42],
        ['MajorSubsystemVersion', 48], ['MinorSubsystemVersion', 50]);
    printf "%s\t%d\n", $_->[0], u16($optional + $_->[1], 'the optional header') for @versions;
    printf "Subsystem\t%08x\t(%s)\n", $subsystem, $subsystems{$subsystem} // 'other';
    exit 0;
}

# The data directories follow the fields that PE32+ widens to 64 bits; the import table is the
# second of them.
my $directories = $optional + ($plus ? 112 : 96);
my $directory_count = u32($directories - 4, 'the optional header');
exit 0 if $directory_count < 2;
my $import_table = u32($directories + 8, 'the data directories');
exit 0 if $import_table == 0;

my @sections;
my $section_table = $optional + $optional_size;
for my $index (0 .. $section_count - 1) {
    my ($virtual_size, $address, $raw_size, $raw_offset) =
        unpack 'V4', bytes_at($section_table + 40 * $index + 8, 16, 'the section table');
    push @sections, [$address, $virtual_size > $raw_size ? $virtual_size : $raw_size, $raw_size, $raw_offset];
}

# Where an address of the loaded image lies in the file: in the section that holds it, within the
# part of it that the file stores.
sub file_offset {
    my ($address, $what) = @_;
    for my $section (@sections) {
        my ($start, $size, $raw_size, $raw_offset) = @$section;
        next unless $address >= $start && $address < $start + $size;
        fail(sprintf('%s (at 0x%x) lies beyond what its section stores in the file', $what, $address))
            if $address - $start >= $raw_size;
        return $raw_offset + $address - $start;
    }
    fail(sprintf('%s (at 0x%x) lies in no section', $what, $address));
}

# One entry per DLL, ended, as the loader ends it, by one without a name or an address table.
for (my $entry = file_offset($import_table, 'the import table'); ; $entry += 20) {
    my ($lookup, undef, undef, $name, $addresses) = unpack 'V5', bytes_at($entry, 20, 'the import table');
    last if $name == 0 || $addresses == 0;
    my $dll = string_at(file_offset($name, 'a DLL name'), 'a DLL name');
    if ($mode eq 'dlls') { print "$dll\n"; next }
    # The lookup table names the imports; where a linker left it out, the address table, which is
    # the same on disk, does.
    my $thunk = file_offset($lookup || $addresses, "the lookup table of $dll");
    for (;; $thunk += $plus ? 8 : 4) {
        # An entry is 32 bits in PE32 and 64 in PE32+; its top bit marks an import by ordinal.
        my ($low, $high) = $plus ? unpack('V2', bytes_at($thunk, 8, "the lookup table of $dll"))
                                 : (u32($thunk, "the lookup table of $dll"), 0);
        last if $low == 0 && $high == 0;
        my $by_ordinal = $plus ? $high & 0x80000000 : $low & 0x80000000;
        if ($by_ordinal) {
            printf "%s\t#%d\n", $dll, $low & 0xffff;
        } else {
            # A hint (16 bits) and then the name.
            my $function = string_at(file_offset($low, "an import of $dll") + 2, "an import of $dll");
            print "$dll\t$function\n";
        }
    }
}
