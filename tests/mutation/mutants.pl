#!/usr/bin/perl
# The small changes a maintainer would try on a C++ file: a comparison, && for ||, + for -,
# ++ for --, a ! dropped, true for false; comments, strings and preprocessor lines left alone.
# Usage: mutants.pl FILE      lists the changes: number, line, the change, the changed line
#        mutants.pl FILE N    prints FILE with change N made
use strict;
use warnings;

my ($file, $wanted) = @ARGV;
die "usage: $0 FILE [N]\n" unless defined $file;
open(my $in, '<', $file) or die "$file: $!\n";
my $text = do { local $/; <$in> };

# The same text with comments, literals and preprocessor lines blanked, so that positions match.
my $code = $text;
$code =~ s{(//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|^[ \t]*#[^\n]*)}{' ' x length $1}gmse;

my @operators = (
    [qr/(?<= )==(?= )/, '!='], [qr/(?<= )!=(?= )/, '=='],
    [qr/(?<= )<(?= )/, '<='], [qr/(?<= )<=(?= )/, '<'],
    [qr/(?<= )>(?= )/, '>='], [qr/(?<= )>=(?= )/, '>'],
    [qr/(?<= )&&(?= )/, '||'], [qr/(?<= )\|\|(?= )/, '&&'],
    [qr/(?<= )\+(?= )/, '-'], [qr/(?<= )-(?= )/, '+'],
    [qr/\+\+/, '--'], [qr/--/, '++'],
    [qr/!(?!=)/, ''],
    [qr/\btrue\b/, 'false'], [qr/\bfalse\b/, 'true'],
);

my @changes;
for my $operator (@operators) {
    my ($pattern, $replacement) = @$operator;
    while ($code =~ /$pattern/g) {
        push @changes, [$-[0], $+[0] - $-[0], $replacement];
    }
}
@changes = sort { $a->[0] <=> $b->[0] } @changes;

sub changed {
    my ($start, $length, $replacement) = @{ $_[0] };
    my $result = $text;
    substr($result, $start, $length) = $replacement;
    return $result;
}

if (defined $wanted) {
    die "no change $wanted\n" unless $wanted >= 1 && $wanted <= @changes;
    print changed($changes[$wanted - 1]);
    exit 0;
}
for my $number (1 .. @changes) {
    my ($start, $length, $replacement) = @{ $changes[$number - 1] };
    my $line = 1 + (substr($text, 0, $start) =~ tr/\n//);
    my $after = (split /\n/, changed($changes[$number - 1]), -1)[$line - 1];
    $after =~ s/^\s+//;
    my $from = substr($text, $start, $length);
    my $to = length $replacement ? $replacement : 'nothing';
    print "$number\t$line\t$from -> $to\t$after\n";
}
