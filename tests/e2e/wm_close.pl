#!/usr/bin/perl
# Asks an X11 window to close the way a window manager does when the user
# clicks its close box: a WM_PROTOCOLS client message carrying
# WM_DELETE_WINDOW, sent to the window's owner.  Speaks the X11 protocol
# over the display's local socket, so it needs nothing beyond perl-base.
# Usage: wm_close.pl WINDOW_ID   (with DISPLAY set, e.g. ":5")
use strict;
use warnings;
use IO::Socket::UNIX;

my $window = shift // die "usage: $0 WINDOW_ID\n";
$window = oct($window) if $window =~ /^0/;
my ($number) = ($ENV{DISPLAY} // '') =~ /^:(\d+)/
  or die "$0: DISPLAY must be a local display such as :5\n";

my $x = IO::Socket::UNIX->new(Type => SOCK_STREAM(), Peer => "/tmp/.X11-unix/X$number")
  or die "$0: cannot connect to display :$number: $!\n";
binmode $x;

sub read_exactly {
  my ($count) = @_;
  my $data = '';
  while (length($data) < $count) {
    my $got = sysread($x, $data, $count - length($data), length($data));
    die "$0: the display closed the connection\n" unless $got;
  }
  return $data;
}

# Connection set-up, little-endian, protocol 11.0, no authorisation.
syswrite($x, pack('a1 x S S S S x2', 'l', 11, 0, 0, 0));
my ($status, undef, undef, undef, $words) = unpack('C C S S S', read_exactly(8));
my $rest = read_exactly($words * 4);
die "$0: the display refused the connection\n" unless $status == 1;

# Reads one 32-byte reply, failing on an X error.
sub reply {
  my $packet = read_exactly(32);
  my ($kind, $code) = unpack('C C', $packet);
  die "$0: X error $code\n" if $kind == 0;
  my $extra = unpack('x4 L', $packet);
  read_exactly($extra * 4) if $extra;
  return $packet;
}

sub intern_atom {
  my ($name) = @_;
  my $padded = $name . ("\0" x ((4 - length($name) % 4) % 4));
  syswrite($x, pack('C C S S x2', 16, 0, 2 + length($padded) / 4, length($name)) . $padded);
  return unpack('x8 L', reply());
}

my $protocols = intern_atom('WM_PROTOCOLS');
my $delete = intern_atom('WM_DELETE_WINDOW');

# SendEvent of a ClientMessage (33), format 32, no event mask: it goes to
# the client that created the window.
my $event = pack('C C S L L L L L L L', 33, 32, 0, $window, $protocols, $delete, 0, 0, 0, 0);
syswrite($x, pack('C C S L L', 25, 0, 11, $window, 0) . $event);

# GetInputFocus as a round trip: an error in the SendEvent arrives first.
syswrite($x, pack('C x S', 43, 1));
reply();
close($x);
